#include "beats/TRawFileBeatClassification.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "beats/BasicTypeLabels.h"
#include "beats/BeatCapacity.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/FileMode.h"
#include "beats/TBeatList.h"
#include "log/Traza.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "platform/ZazudiError.h"

namespace zazudi::beats {

namespace {
constexpr std::size_t labelWidth = 64;
constexpr std::size_t reservedBytesPerChannel = 8;
constexpr const char* readError = "error reading file";

// The basic type of a label word written by an earlier version.
int legacyLabelType(std::string_view word) {
    if (sameLabel(word, "Normal")) return 0;
    if (sameLabel(word, "Ventricular")) return 1;
    if (sameLabel(word, "Supra ventricular")) return 3;
    if (sameLabel(word, "Marcapasos")) return 4;
    return 5;
}

int keyLetterType(char letter) {
    switch (letter) {
    case 'N': return 0;
    case 'V': return 1;
    case 'F': return 2;
    case 'S': return 3;
    case 'P': return 4;
    default: return 5;
    }
}

// The number of count-sized items a record announces, refused when the rest of the file cannot
// hold them (a damaged count must not drive an allocation or a read).
std::size_t checkedCount(std::int32_t count, std::size_t itemBytes, const platform::ByteReader& reader,
                         const char* what) {
    if (count < 0 || static_cast<std::size_t>(count) > reader.remaining() / itemBytes) {
        throw platform::ZazudiError(readError, std::string(what) + " " + std::to_string(count) + " does not fit the file");
    }
    return static_cast<std::size_t>(count);
}

// Anything larger than the beats' classes can make is no class file of this study and is refused
// before it is read, so that the file's size never drives an allocation: bounded by the class
// numbers alone, a 30-minute study took a 1.26 GB file.
std::uint64_t largestClassFile(const TBeatClass& sample, TBeatList* beatList) {
    const std::uint64_t beats = beatList != nullptr ? static_cast<std::uint64_t>(std::max(beatList->getCount(), 0)) : 0;
    return TRawFileBeatClassification::largestFile(sample.getChannelCount(), sample.getTemplateLength(), beats);
}
} // namespace

TRawFileBeatClassification::TRawFileBeatClassification(signal::TSignal* signal, TBeatList* beatList,
                                                       std::filesystem::path path, std::int32_t mode)
    : TBeatClassification(signal, beatList),
      path_(std::move(path)),
      nextPosition_(std::numeric_limits<std::int64_t>::min()),
      defaultClass_(std::make_unique<TBeatClass>(0, signal, beatList)),
      deletedClass_(std::make_unique<TBeatClass>(-1, signal, beatList)) {
    if (mode == OpenExisting) {
        std::string bytes = platform::readWholeFile(path_, largestClassFile(*defaultClass_, beatList));
        try {
            readClasses(bytes);
            stored_ = std::move(bytes);
        } catch (const platform::ZazudiError& error) {
            throw platform::ZazudiError(error.what(), path_.string() + ": " + error.detail());
        }
        if (beatList != nullptr) agreeWithBeatRecords(*beatList);
    } else if (mode == CreateNew) {
        try {
            platform::replaceFileAtomically(path_, {});
        } catch (const platform::ZazudiError& error) {
            throw platform::ZazudiError("error creating file", error.detail());
        }
    } else {
        throw platform::ZazudiError("invalid open mode");
    }
}

std::uint64_t TRawFileBeatClassification::largestFile(int channels, int templateLength, std::uint64_t beats) {
    const auto perChannel = static_cast<std::uint64_t>(std::max(channels, 0));
    const std::uint64_t record = 4 + labelWidth + 4 + 4 +
                                 perChannel * 8 * static_cast<std::uint64_t>(std::max(templateLength, 0)) + 8 +
                                 perChannel * 8 + 8 + perChannel * reservedBytesPerChannel + perChannel * 4;
    return mostClasses(beats) * record + 2 * beats * sizeof(std::int32_t);
}

TRawFileBeatClassification::~TRawFileBeatClassification() {
    try {
        save();
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::COR, "TRawFileBeatClassification : no se pudo guardar %s (%s)",
                                        path_.string().c_str(), error.what());
    }
}

// A beat record is written as soon as an edit changes it, the class file once the edit is done: a
// program killed in between leaves records that name another class than the one listing them, or
// a class the file does not hold. The classes the file holds are those of the last edit completed,
// so they are kept and the records written back to agree with them; a beat no class lists joins
// the class its record names, or the unclassified beats when that class is gone (an unclassified
// beat no class lists is left as it is). No class number a record names is handed out again, so a
// class made later never takes a stray beat's number.
void TRawFileBeatClassification::agreeWithBeatRecords(TBeatList& beatList) {
    const std::int32_t count = beatList.getCount();
    constexpr std::int32_t unlisted = std::numeric_limits<std::int32_t>::min();
    std::vector<std::int32_t> listedIn(static_cast<std::size_t>(std::max(count, 0)), unlisted);
    const auto list = [&](const TBeatClass& beatClass) {
        for (const std::int32_t id : beatClass.getBeatIds()) {
            if (id >= 0 && id < count) listedIn[static_cast<std::size_t>(id)] = beatClass.getId();
        }
    };
    list(*defaultClass_);
    list(*deletedClass_);
    for (const auto& [id, beatClass] : classes_) list(*beatClass);
    int rewritten = 0;
    const TBeatList::UpdateRun updates(beatList);
    for (std::int32_t i = 0; i < count; ++i) {
        TBeat beat;
        if (!beatList.getBeat(i, beat)) continue;
        highestId_ = std::max(highestId_, beat.classId);
        const std::int32_t listed = listedIn[static_cast<std::size_t>(i)];
        if (listed == beat.classId || (listed == unlisted && beat.classId == 0)) continue;
        ++rewritten;
        if (listed != unlisted) {
            beat.classId = listed;
            beatList.updateBeat(beat);
            continue;
        }
        TBeatClass* named = beat.classId == -1 ? deletedClass_.get() : getClass(beat.classId);
        (named != nullptr ? named : defaultClass_.get())->addBeat(i);
    }
    if (rewritten > 0) {
        log::Traza::getInstance().print(log::modules::COR,
                                        "TRawFileBeatClassification : %d latidos puestos de acuerdo con %s", rewritten,
                                        path_.string().c_str());
    }
}

std::int32_t TRawFileBeatClassification::getClassCount() { return static_cast<std::int32_t>(classes_.size()); }

TBeatClass* TRawFileBeatClassification::getClass(std::int32_t id) {
    if (lastFound_ != nullptr && lastFoundId_ == id) return lastFound_;
    const auto found = classes_.find(id);
    if (found == classes_.end()) return nullptr;
    lastFoundId_ = id;
    lastFound_ = found->second.get();
    return lastFound_;
}

TBeatClass* TRawFileBeatClassification::createClass(std::int32_t id) {
    lastFound_ = nullptr;
    auto& stored = classes_[id];
    stored = std::make_unique<TBeatClass>(id, getSignal(), getBeatList());
    if (id > highestId_) highestId_ = id;
    return stored.get();
}

// Numbers go up so that a deleted class's number is not given to another; counting on from the
// largest number would wrap onto a class that exists and replace it.
TBeatClass* TRawFileBeatClassification::createNewClass() {
    if (highestId_ < std::numeric_limits<std::int32_t>::max()) return createClass(highestId_ + 1);
    std::int32_t id = 1;
    for (auto used = classes_.lower_bound(id); used != classes_.end() && used->first == id; ++used) ++id;
    return createClass(id);
}

void TRawFileBeatClassification::mergeClasses(std::int32_t targetId, std::int32_t sourceId) {
    if (targetId == sourceId) return;
    TBeatClass* target = getClass(targetId);
    TBeatClass* source = getClass(sourceId);
    if (target == nullptr || source == nullptr) return;
    target->mergeFrom(*source);
    lastFound_ = nullptr;
    classes_.erase(sourceId);
}

void TRawFileBeatClassification::deleteClass(std::int32_t id) {
    lastFound_ = nullptr;
    classes_.erase(id);
}

TBeatClass* TRawFileBeatClassification::getFirstClass() {
    nextPosition_ = std::numeric_limits<std::int64_t>::min();
    return getNextClass();
}

TBeatClass* TRawFileBeatClassification::getNextClass() {
    if (nextPosition_ > std::numeric_limits<std::int32_t>::max()) return nullptr;
    const auto next = classes_.lower_bound(
        static_cast<std::int32_t>(std::max<std::int64_t>(nextPosition_, std::numeric_limits<std::int32_t>::min())));
    if (next == classes_.end()) {
        nextPosition_ = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
        return nullptr;
    }
    nextPosition_ = std::int64_t{next->first} + 1;
    return next->second.get();
}

TBeatClass* TRawFileBeatClassification::getDefaultClass() { return defaultClass_.get(); }

TBeatClass* TRawFileBeatClassification::getDeletedClass() { return deletedClass_.get(); }

void TRawFileBeatClassification::save() {
    // The road saves a study several times, and the study window's close twice, its classes mostly
    // unchanged in between: a file that already holds these bytes is left as it is, rather than
    // rewritten and synced again.
    std::error_code error;
    if (holdsStoredBytes() && std::filesystem::file_size(path_, error) == stored_.size() && !error) return;
    std::string bytes = writeClasses();
    platform::replaceFileAtomically(path_, bytes);
    stored_ = std::move(bytes);
}

// Compared class by class, field by field, where they lie: a day's classes make some 20 MB, which
// built whole for nothing took as long as reading them.
bool TRawFileBeatClassification::holdsStoredBytes() const {
    platform::ByteMatcher matcher(stored_);
    const auto matches = [&](const TBeatClass& beatClass) {
        writeClass(matcher, beatClass);
        return matcher.matching();
    };
    return everyClassInFileOrder(matches) && matcher.matchesAll();
}

bool TRawFileBeatClassification::everyClassInFileOrder(const std::function<bool(const TBeatClass&)>& visit) const {
    if (!visit(*deletedClass_) || !visit(*defaultClass_)) return false;
    for (const auto& [id, beatClass] : classes_) {
        if (!visit(*beatClass)) return false;
    }
    return true;
}

void TRawFileBeatClassification::readClasses(std::string_view bytes) {
    platform::ByteReader reader(bytes, readError);
    while (!reader.atEnd()) readClass(reader);
}

void TRawFileBeatClassification::readClass(platform::ByteReader& reader) {
    const std::int32_t id = reader.int32();
    if (id < -1) throw platform::ZazudiError(readError, "class id " + std::to_string(id));
    TBeatClass& beatClass = id == -1 ? *deletedClass_ : id == 0 ? *defaultClass_ : *createClass(id);
    readLabel(beatClass, reader.fixedText(labelWidth));

    const std::size_t memberCount = checkedCount(reader.int32(), sizeof(std::int32_t), reader, "member count");
    std::vector<std::int32_t> members(memberCount);
    for (std::int32_t& member : members) member = reader.int32();
    beatClass.setBeatIds(std::move(members));

    const std::int32_t templateLength = reader.int32();
    if (templateLength != beatClass.getTemplateLength()) {
        throw platform::ZazudiError(readError, "template length " + std::to_string(templateLength) + ", expected " +
                                                   std::to_string(beatClass.getTemplateLength()));
    }
    const int channels = beatClass.getChannelCount();
    reader.require(static_cast<std::size_t>(templateLength) * sizeof(double) * static_cast<std::size_t>(channels));
    std::vector<double> values(static_cast<std::size_t>(templateLength));
    for (int c = 0; c < channels; ++c) {
        for (double& value : values) value = reader.float64();
        beatClass.setTemplateData(c, values);
    }
    beatClass.setRRSum(reader.float64());
    for (int c = 0; c < channels; ++c) beatClass.setQRSDurationSum(c, reader.float64());
    beatClass.setRRDifferenceSum(reader.float64());
    reader.skip(reservedBytesPerChannel * static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) beatClass.setPolaritySum(c, reader.int32());
}

void TRawFileBeatClassification::readLabel(TBeatClass& beatClass, const std::string& label) {
    if (label.empty() || label[0] != '%') {
        beatClass.setLabel(legacyLabelType(label));
        return;
    }
    const int code = keyLetterType(label.size() > 1 ? label[1] : '\0');
    const std::size_t slash = label.find('/');
    const std::string subtype = slash == std::string::npos ? std::string() : label.substr(slash + 1);
    if (!subtype.empty()) addSubtypeLabel(code, subtype);
    beatClass.setLabel(code, subtype);
}

template <typename Fields>
void TRawFileBeatClassification::writeClass(Fields& fields, const TBeatClass& beatClass) const {
    fields.int32(beatClass.getId());
    const int code = beatClass.getBasicType();
    std::string label = BasicTypeLabels::key(code) != nullptr ? BasicTypeLabels::key(code) : BasicTypeLabels::key(5);
    if (BasicTypeLabels::key(code) != nullptr && !beatClass.getSubtype().empty()) label += "/" + beatClass.getSubtype();
    // The field keeps its terminator: the label holds at most 63 bytes.
    fields.fixedText(platform::cutToCp1252Width(label, labelWidth - 1), labelWidth);

    const std::vector<std::int32_t>& members = beatClass.getBeatIds();
    fields.int32(static_cast<std::int32_t>(members.size()));
    fields.int32s(members);
    fields.int32(beatClass.getTemplateLength());
    const int channels = beatClass.getChannelCount();
    for (int c = 0; c < channels; ++c) fields.float64s(beatClass.getTemplateData(c));
    fields.float64(beatClass.getRRSum());
    for (int c = 0; c < channels; ++c) fields.float64(beatClass.getQRSDurationSum(c));
    fields.float64(beatClass.getRRDifferenceSum());
    fields.zeros(reservedBytesPerChannel * static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) fields.int32(beatClass.getPolaritySum(c));
}

std::string TRawFileBeatClassification::writeClasses() const {
    platform::ByteWriter writer;
    // A day's classes make megabytes: room for all of them at once (the fixed fields of a class
    // take less than 256 bytes).
    std::size_t bytes = 0;
    const auto room = [](const TBeatClass& beatClass) {
        return 256 + 4 * beatClass.getBeatIds().size() +
               (8 * static_cast<std::size_t>(beatClass.getTemplateLength()) + 64) *
                   static_cast<std::size_t>(beatClass.getChannelCount());
    };
    everyClassInFileOrder([&](const TBeatClass& beatClass) {
        bytes += room(beatClass);
        return true;
    });
    writer.reserve(bytes);
    everyClassInFileOrder([&](const TBeatClass& beatClass) {
        writeClass(writer, beatClass);
        return true;
    });
    return writer.take();
}

} // namespace zazudi::beats
