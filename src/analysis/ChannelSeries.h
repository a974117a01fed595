#pragma once

namespace zazudi::analysis {

class TResult;
class TTrend;

// The series of one channel slot (0 to 3) of a per-channel result of any series kind; null for
// another kind of result or a channel outside the slots. The analyses keep each per-channel series
// as a channel result of one concrete series kind, which a reader of "a series per channel" need
// not know.
const TTrend* channelSeries(const TResult* result, int channel);

} // namespace zazudi::analysis
