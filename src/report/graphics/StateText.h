#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The state text of a report graphic view: everything the view draws, written as one line of
// items so that a prepared report can be kept in a file and drawn again without the study. Items
// are integers and Booleans (0 or 1) as decimal digits, doubles as C's "%.20g" (so that each reads
// back to the same double; "nan" for a gap), and texts as their characters closed by "¨"; every item is followed by
// one blank. An array is its element count, then its elements. The text is the same under every
// locale: numbers never take the user's decimal comma.
namespace zazudi::report::graphics {

class StateTextWriter {
public:
    void integer(long long value);
    void number(double value);
    void flag(bool value);
    // A "¨" inside the text would end it early when read: it is written as "?".
    void text(std::string_view value);

    const std::string& str() const noexcept { return text_; }

private:
    std::string text_;
};

// Reads the items back in the order they were written. Anything else than the item expected (a
// text cut short, a word where a number stands, a count larger than the rest of the text could
// hold, a number out of its range) throws platform::ZazudiError "estado dañado", whose detail says
// where: a damaged text never yields a half-filled view.
class StateTextReader {
public:
    explicit StateTextReader(std::string_view text) : text_(text) {}

    long long integer(long long minimum, long long maximum);
    double number();
    bool flag();
    // At most maxBytes bytes are kept, cut before a character they would split.
    std::string text(std::size_t maxBytes);
    // An element count: at most as many as the rest of the text holds items of itemsEach items.
    std::size_t count(std::size_t itemsEach = 1);
    // Throws unless only blanks are left.
    void finish();

    static constexpr const char* kDamaged = "estado dañado";

private:
    std::string_view word();
    [[noreturn]] void damaged(std::string_view why) const;

    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace zazudi::report::graphics
