#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The records of an index as they stood when its fold began, read out in order while the index
// goes on changing: a copy of 100,000 records took as long as writing them, so the fold reads them
// where they are, and only a record changed or removed before the fold read it is kept as it stood.
// An index changes by appending, overwriting and erasing records; the calls that say so come
// before the change, the index's vector as it stands.
namespace zazudi::database {

template <typename Record>
class FoldSnapshot {
public:
    explicit FoldSnapshot(std::size_t records) {
        if (records != 0) parts_.push_back({0, records, std::nullopt});
    }

    // Before the record at the position is overwritten, or erased (then the records after it move
    // down by one): when the fold has still to read it, it is kept as it stands.
    void beforeChange(const std::vector<Record>& records, std::size_t position, bool erased) {
        for (auto part = parts_.begin(); part != parts_.end(); ++part) {
            if (part->kept || position < part->from || position >= part->to) continue;
            const Part before{part->from, position, std::nullopt};
            const Part after{position + 1, part->to, std::nullopt};
            const auto at = part - parts_.begin();
            *part = Part{0, 0, records[position]};
            if (after.from != after.to) parts_.insert(parts_.begin() + at + 1, after);
            if (before.from != before.to) parts_.insert(parts_.begin() + at, before);
            break;
        }
        if (!erased) return;
        for (Part& part : parts_) {
            if (!part.kept && part.from > position) {
                --part.from;
                --part.to;
            }
        }
    }

    // Gives the next records of the snapshot, at most the number given, to out; false once every
    // record has been given.
    bool read(const std::vector<Record>& records, std::size_t most, const std::function<void(const Record&)>& out) {
        for (; most != 0 && !parts_.empty(); --most) {
            Part& part = parts_.front();
            if (part.kept) {
                out(*part.kept);
                parts_.pop_front();
                continue;
            }
            out(records[part.from++]);
            if (part.from == part.to) parts_.pop_front();
        }
        return !parts_.empty();
    }

private:
    // The records at positions from to to (past the last) of the index, never none, or one record
    // kept as it stood.
    struct Part {
        std::size_t from;
        std::size_t to;
        std::optional<Record> kept;
    };

    std::deque<Part> parts_;
};

} // namespace zazudi::database
