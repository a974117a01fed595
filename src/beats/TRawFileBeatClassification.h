#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"

namespace zazudi::platform {
class ByteReader;
class ByteWriter;
}

// The classes of a study kept in its ".class" file: every class in memory, the whole file read when
// it is opened and rewritten (atomically: the old file stays whole until the new one is complete) on
// save and on destruction, unless it holds what would be written already (as this object last read
// or wrote it, at the same length).
//
// File: class records without a header, little-endian, in the order -1, 0, then ascending id. One
// record (C the signal's channel count, n members, L template length):
//   int32 id; 64-byte label (Windows-1252, zero-terminated); int32 n; n × int32 member ids;
//   int32 L; C × L float64 template sums; float64 RR sum; C × float64 QRS duration sums;
//   float64 RR difference sum; C × 8 reserved zero bytes; C × int32 polarity sums.
// The label is a key, "%N" ... "%U" for the basic type, optionally "/" and the subtype; files of
// an earlier version hold a word ("Normal", "Ventricular", ...) instead and are read, never written.
namespace zazudi::beats {

class TRawFileBeatClassification : public TBeatClassification {
public:
    // mode: FileMode. OpenExisting reads every class of the file ("error opening file" when it
    // cannot be read, "error reading file" when it is damaged: cut short, a member count or template
    // length that does not fit, or larger than the classes of the beat list's beats can make, which
    // is refused before it is read); CreateNew writes an empty file ("error creating file").
    TRawFileBeatClassification(signal::TSignal* signal, TBeatList* beatList, std::filesystem::path path,
                               std::int32_t mode);
    // Saves; a failure is logged, the previous file stays as it was.
    ~TRawFileBeatClassification() override;

    // The largest class file a study can have made from that many beats of a signal of that shape:
    // a record for every class the beats can have (mostClasses), each beat in at most two member
    // lists.
    static std::uint64_t largestFile(int channels, int templateLength, std::uint64_t beats);

    std::int32_t getClassCount() override;
    TBeatClass* getClass(std::int32_t id) override;
    // A class already stored under the id is replaced (and destroyed).
    TBeatClass* createClass(std::int32_t id) override;
    // Numbered one above the highest number used so far; the lowest free number once a damaged
    // file has used the largest there is.
    TBeatClass* createNewClass() override;
    void mergeClasses(std::int32_t targetId, std::int32_t sourceId) override;
    void deleteClass(std::int32_t id) override;
    // The iteration continues after the id last returned, so deleting or merging away classes
    // during an iteration is safe.
    TBeatClass* getFirstClass() override;
    TBeatClass* getNextClass() override;
    TBeatClass* getDefaultClass() override;
    TBeatClass* getDeletedClass() override;
    // Throws "error writing file" when the file cannot be replaced; the old one is then untouched.
    void save() override;

private:
    void agreeWithBeatRecords(TBeatList& beatList);
    void readClasses(std::string_view bytes);
    void readClass(platform::ByteReader& reader);
    void readLabel(TBeatClass& beatClass, const std::string& label);
    // The class's fields, in file order, to a platform::ByteWriter or a platform::ByteMatcher.
    template <typename Fields>
    void writeClass(Fields& fields, const TBeatClass& beatClass) const;
    std::string writeClasses() const;
    // Whether writeClasses would give the bytes kept in stored_.
    bool holdsStoredBytes() const;
    // Visits the classes in the file's order (the deleted beats', the unclassified beats', then by
    // id) while visit returns true; whether it visited them all.
    bool everyClassInFileOrder(const std::function<bool(const TBeatClass&)>& visit) const;

    std::filesystem::path path_;
    std::map<std::int32_t, std::unique_ptr<TBeatClass>> classes_;
    // The class getClass found last: the beats of a stretch mostly belong to one class, and passes
    // over the beats look up each one's. Forgotten whenever a class is created or removed.
    std::int32_t lastFoundId_ = 0;
    TBeatClass* lastFound_ = nullptr;
    std::int64_t nextPosition_;  // the smallest id the iteration may return next
    std::unique_ptr<TBeatClass> defaultClass_;
    std::unique_ptr<TBeatClass> deletedClass_;
    std::int32_t highestId_ = 0;
    // The bytes the file holds as this object last read or wrote it.
    std::string stored_;
};

} // namespace zazudi::beats
