#pragma once

#include <functional>

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::signal {
class TSignal;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

// How pre-processing ended, as the pre-processing dialog closes: the new recording was written to
// its end, the user cancelled, or the user went on with the recording unchanged.
enum class PreProcessOutcome { written, cancelled, ignored };

// Whether the pre-processing stage writes the workstation's sentences on the way (the new-study
// road does; opening and reprocessing a stored study do not).
enum class PreProcessSentences { logged, silent };

// The files around pre-processing, one way for every road and the dialog: a new, empty recording
// file in the study's format is made, its signal handed to `write` (the dialog, or the headless
// chain, writes the pre-processed recording into it and answers how it ended) and released,
// whatever happened. Then, by the answer:
//   written: the study is saved and closed, the new file takes the place of its recording, and
//     the study is opened again: `study` then points to the new study object, the old one is gone.
//     A copy that does not hold every frame of the recording never takes its place: it is handled
//     as ignored (logged).
//   cancelled: the new file is deleted; the study is left as it was, open.
//   ignored: the new file is deleted and the study saved.
// Failures throw, with the new file deleted. A failed replacement keeps the study's own recording
// and leaves the study closed (`study` null), as does a study that cannot be opened again; any
// other failure leaves `study` as it was.
PreProcessOutcome preProcessRecording(database::TZazudiDatabase& database, study::TZazudiStudy*& study,
                                      const std::function<PreProcessOutcome(signal::TSignal& output)>& write,
                                      PreProcessSentences sentences = PreProcessSentences::silent);

} // namespace zazudi::workflow
