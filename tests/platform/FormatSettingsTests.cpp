/*
 * Checks that installing other settings leaves a reference read earlier valid and unchanged.
 */
#include <gtest/gtest.h>

#include "ScopedFormatSettings.h"

using namespace zazudi::platform;

TEST(FormatSettings, AnEarlierReadStaysUnchanged) {
    // Held by reference on purpose: a copy could not show settings being overwritten in place.
    const FormatSettings& before = formatSettings();
    const std::string decimal = before.decimalSeparator;
    {
        const ScopedFormatSettings comma(commaSettings());
        EXPECT_EQ(formatSettings().decimalSeparator, ",");
        EXPECT_EQ(before.decimalSeparator, decimal);
    }
    EXPECT_EQ(formatSettings().decimalSeparator, decimal);
}
