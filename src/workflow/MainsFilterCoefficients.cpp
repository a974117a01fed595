/*
 * Holds the mains filter tables, each written as its first half and unfolded by one template. The
 * symmetry gives the filters linear phase: applied causally, they delay a signal by 9.5 samples
 * (20 entries) or 27 samples (55 entries).
 */
#include "workflow/MainsFilterCoefficients.h"

#include <cstddef>

namespace zazudi::workflow::mainsFilterCoefficients {
namespace {

// A table whose entry n-1-k equals entry k, from its first half (with the middle entry when n is
// odd).
template <std::size_t N, std::size_t H>
constexpr std::array<double, N> mirrored(const std::array<double, H>& firstHalf) {
    // Rounds up so that an odd table includes its centre: 20 entries need 10 values, 55 need 28.
    static_assert(H == (N + 1) / 2);
    std::array<double, N> table{};
    for (std::size_t k = 0; k < H; ++k) {
        table[k] = firstHalf[k];
        // For an odd table the last step writes the centre twice with the same value: with N = 55,
        // k = 27 mirrors onto 27.
        table[N - 1 - k] = firstHalf[k];
    }
    return table;
}

} // namespace

// These ten values add up to about 0.508, the whole table to about 1.016, so a constant level
// passes nearly unchanged.
const std::array<double, 20> lowPass100Hz = mirrored<20>(std::array<double, 10>{
    0.0145847586, -0.0152739403, 0.019417244, -0.0202243213, 0.015141037, -0.0011106011, -0.0262074956,
    0.0756959648, -0.1788796048, 0.6250977074});

const std::array<double, 55> notch50Hz = mirrored<55>(std::array<double, 28>{
    0.0016039697, -0.0011919875, -0.0040526644, -0.0018781897, 0.0053408063, 0.007137142, -0.0032178265,
    -0.0134735033, -0.00525462, 0.0154704246, 0.0184603546, -0.0078234712, -0.029906093, -0.0107224236,
    0.0303939995, 0.0340098819, -0.0138970519, -0.0498255469, -0.0168351932, 0.0462154664, 0.0492336538,
    -0.0195123662, -0.0664682987, -0.0213808148, 0.057030948, 0.0582121099, -0.0224319842, 0.9270231038});

const std::array<double, 55> notch60Hz = mirrored<55>(std::array<double, 28>{
    0.002224227, -0.0003991697, -0.0042773187, -0.0005490051, 0.0069263056, 0.0016009511, -0.0110533748,
    -0.0044039936, 0.01531472, 0.0083216543, -0.0201210399, -0.0142549195, 0.024276313, 0.0216296434,
    -0.0276056749, -0.030568963, 0.029127347, 0.0402071534, -0.0286248602, -0.0500091107, 0.0256362712,
    0.0588896726, -0.0203760739, -0.06609137, 0.013084194, 0.0707183452, -0.0045310356, 0.9276455807});

} // namespace zazudi::workflow::mainsFilterCoefficients
