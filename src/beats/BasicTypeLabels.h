#pragma once

#include <array>
#include <string>
#include <string_view>

// The six basic beat types (codes 0 to 5: N, V, F, S, P, U) and their display labels, one table for
// the whole program. The labels are the translations of the keys "%N" ... "%U" in the message domain
// "TypeLabels"; stored class files hold the keys, never the labels, so they read back in any language.
namespace zazudi::beats {

// Label comparisons ignore the case of the letters A to Z only; every other byte must match.
bool sameLabel(std::string_view a, std::string_view b);

class BasicTypeLabels {
public:
    static constexpr int typeCount = 6;

    // The table every classification reads. Written at start-up, before any study is opened.
    static BasicTypeLabels& shared();

    // "%N" for 0 ... "%U" for 5; null outside 0 to 5.
    static const char* key(int code);
    // The six labels as the catalogue of the domain "TypeLabels" translates the keys in the current
    // language, checked as a whole and then assigned together (switching the language replaces them).
    static BasicTypeLabels fromCatalogue();

    // Throws the classification's texts for an empty label, a bad code and a label in use (its
    // own code's included).
    void assign(int code, std::string_view label);
    // Null for a code outside 0 to 5; throws when the code's label was never assigned.
    const char* label(int code) const;
    // The code whose label equals the part of the text before its first "/", or -1.
    int find(std::string_view label) const;

private:
    std::array<std::string, typeCount> labels_;
};

} // namespace zazudi::beats
