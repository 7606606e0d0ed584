/*
 * Checks that text crosses between the two string types in both directions without a code unit
 * being changed, dropped or added.
 */
#include "src/platform/QtString.h"

#include <gtest/gtest.h>

using rare::String;

TEST(QtString, CodeUnitsCrossUnchanged)
{
    const String texts[] = {
        String(),
        String(u"plain"),
        String(u"\u00e4 \u20ac \U0001F600"),        // beyond the BMP: a surrogate pair
        String(std::u16string_view(u"a\0b", 3)),    // an embedded NUL stays
        String(std::u16string_view(u"\xD800x", 2)), // an unpaired surrogate stays
    };
    for (const String &text : texts) {
        const QString qt = lmx::ToQString(text);
        // Lengths count UTF-16 units, not characters: the third text has four characters and a
        // surrogate pair among five, which makes 6.
        ASSERT_EQ(qt.size(), text.Length()) << text;
        EXPECT_EQ(lmx::FromQString(qt), text) << text;
    }
    EXPECT_EQ(lmx::ToQString(String(u"\u00e4\U0001F600")), QStringLiteral("\u00e4\U0001F600"));
    EXPECT_EQ(lmx::FromQString(QString()), String()) << "a null QString is the empty text";
}
