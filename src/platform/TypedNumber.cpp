#include "platform/TypedNumber.h"

#include <cmath>
#include <vector>

#include "platform/FormatFloat.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::platform {
namespace {

// The blanks a format may put between thousands: a space, a no-break space and a narrow one. The
// user types an ordinary space for any of them.
bool isSpaceSeparator(std::string_view separator) {
    return separator == " " || separator == "\xC2\xA0" || separator == "\xE2\x80\xAF";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// One piece of the text: a run of digits or a separator.
enum class Piece { digits, decimal, group, stray };

struct Token {
    Piece piece;
    std::string_view text;
};

// The text split into digit runs and separators; nothing when a character is neither. A point or
// comma that the format does not use is a stray separator: the user may have meant either.
std::optional<std::vector<Token>> tokens(std::string_view text, const FormatSettings& settings) {
    const std::string_view decimal = settings.decimalSeparator;
    const std::string_view group = settings.thousandSeparator;
    const bool spaceGroups = isSpaceSeparator(group);
    std::vector<Token> found;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            std::size_t end = i;
            while (end < text.size() && isDigit(text[end])) ++end;
            found.push_back({Piece::digits, text.substr(i, end - i)});
            i = end;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (!decimal.empty() && rest.starts_with(decimal)) {
            found.push_back({Piece::decimal, decimal});
            i += decimal.size();
        } else if (!group.empty() && rest.starts_with(group)) {
            found.push_back({Piece::group, group});
            i += group.size();
        } else if (spaceGroups && (rest.starts_with(" ") || rest.starts_with("\xC2\xA0") ||
                                   rest.starts_with("\xE2\x80\xAF"))) {
            const std::size_t length = rest[0] == ' ' ? 1 : rest[0] == '\xC2' ? 2 : 3;
            found.push_back({Piece::group, rest.substr(0, length)});
            i += length;
        } else if (rest[0] == '.' || rest[0] == ',') {
            found.push_back({Piece::stray, rest.substr(0, 1)});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return found;
}

TypedNumber refused(TypedNumberProblem problem) { return {std::nullopt, problem}; }

constexpr const char* kAmbiguousMessage = "«%s» puede leerse como dos números distintos. Escriba los decimales tras "
                                          "«%s» y los miles en grupos de tres cifras, por ejemplo %s.";

} // namespace

TypedNumber readTypedNumber(std::string_view text, const FormatSettings& settings) {
    text = trimmed(text);
    std::string number;
    if (text.starts_with("-") || text.starts_with("+")) {
        if (text[0] == '-') number = "-";
        text.remove_prefix(1);
    } else if (text.starts_with("\xE2\x88\x92")) {  // the minus sign some formats show
        number = "-";
        text.remove_prefix(3);
    }
    const std::optional<std::vector<Token>> pieces = tokens(text, settings);
    if (!pieces) return refused(TypedNumberProblem::notANumber);
    bool digits = false;
    bool decimal = false;
    bool grouped = false;
    bool ambiguous = false;
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        const Token& token = (*pieces)[i];
        const bool last = i + 1 == pieces->size();
        const bool digitsFollow = !last && (*pieces)[i + 1].piece == Piece::digits;
        switch (token.piece) {
        case Piece::digits:
            digits = true;
            number += token.text;
            // A group after a thousands separator has three digits, and the integer part ends there
            // or at the decimal separator.
            if (grouped && !decimal && token.text.size() != 3) ambiguous = true;
            break;
        case Piece::decimal:
            if (decimal) return refused(TypedNumberProblem::notANumber);
            decimal = true;
            number += '.';
            break;
        case Piece::group: {
            // Digits on both sides, none of the decimals before it; the first group one to three
            // digits without a leading 0 ("0.500" in Spanish may mean a half).
            const bool digitsBefore = i > 0 && (*pieces)[i - 1].piece == Piece::digits;
            if (decimal || !digitsFollow || !digitsBefore) {
                ambiguous = true;
            } else if (!grouped) {
                const std::string_view first = (*pieces)[i - 1].text;
                if (first.size() > 3 || first.front() == '0') ambiguous = true;
            }
            grouped = true;
            break;
        }
        case Piece::stray: ambiguous = true; break;
        }
    }
    if (!digits) return refused(TypedNumberProblem::notANumber);
    if (ambiguous) return refused(TypedNumberProblem::ambiguous);
    const std::optional<double> value = parseDouble(number);
    if (!value || !std::isfinite(*value)) return refused(TypedNumberProblem::notANumber);
    return {*value, TypedNumberProblem::none};
}

TypedNumber readTypedNumber(std::string_view text) { return readTypedNumber(text, formatSettings()); }

std::string typedNumberMessage(std::string_view text, TypedNumberProblem problem, const FormatSettings& settings) {
    const std::string example = "1" + settings.thousandSeparator + "234" + settings.decimalSeparator + "5";
    const std::string typed(trimmed(text));
    switch (problem) {
    case TypedNumberProblem::none: return {};
    case TypedNumberProblem::ambiguous:
        return trWith(kAmbiguousMessage, {typed, settings.decimalSeparator, example});
    case TypedNumberProblem::notANumber: break;
    }
    return trWith("«%s» no es un número. Escriba, por ejemplo, %s.", {typed, example});
}

std::string typedNumberMessage(std::string_view text, TypedNumberProblem problem) {
    return typedNumberMessage(text, problem, formatSettings());
}

std::string shownNumber(std::string_view kept) {
    const std::optional<double> value = parseDouble(decimalPointText(kept));
    if (!value || !std::isfinite(*value)) return std::string(kept);
    return floatToStr(*value);
}

} // namespace zazudi::platform
