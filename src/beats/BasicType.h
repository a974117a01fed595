#pragma once

namespace zazudi::beats {

// The codes of the six basic beat types, as classes, class files and labels number them.
enum BasicType : int {
    normalType = 0,
    ventricularType = 1,
    fusionType = 2,
    supraventricularType = 3,
    pacedType = 4,
    unknownType = 5,
};

} // namespace zazudi::beats
