/*
 * Builds the palette that LinearEcgState's colorCodes member initialises itself from, so a newly
 * made state already has a colour under each of these names.
 */
#include "components/LinearEcgState.h"

namespace zazudi::components {

ColorCodes linearEcgColorCodes() {
    // Each value packs three bytes into one integer: 12632256 is 192 * 65536 + 192 * 256 + 192,
    // equal parts and so a grey.
    return ColorCodes{{"Signal", 0},
                      {"Background", 16777215},
                      {"Grid", 12632256},
                      {"BackSelect", 13684944},
                      {"SignalSelect", 15790320},
                      {"TimeLabel", 8421504},
                      {"NameLabel", 8421504},
                      {"Highlight", 15790304},
                      {"Normal", 0},
                      {"Ventricular", 8388736},
                      {"Supra ventricular", 32896},
                      {"Indeterminado", 0},
                      {"PLabel", 255},
                      {"QLabel", 32768},
                      {"RLabel", 16711680},
                      {"SLabel", 128},
                      {"TLabel", 8388736}};
}

} // namespace zazudi::components
