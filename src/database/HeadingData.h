#pragma once

#include <string>

namespace zazudi::database {

// One report letterhead. The database keeps the texts exactly as given and interprets none of them.
struct HeadingData {
    std::string name;
    std::string department;
    std::string logo;       // path of the logo image
    std::string sign;       // path of the signature image
    std::string printSign;  // "1" when the signature is printed
    std::string data0;
    std::string data1;
    std::string selected;   // "true" for the default heading

    friend bool operator==(const HeadingData&, const HeadingData&) = default;
};

} // namespace zazudi::database
