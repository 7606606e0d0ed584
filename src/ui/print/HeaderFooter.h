// The header and footer of a printed page.
//
// The header names the two compared paths (string 2130: side 0, then side
// 2) on one small-font line, cut at the page's right edge, with a rule
// under it.  The footer holds the date and time of the print (2129: the
// short date and the time without seconds, in the user's locale) at the
// left and "Page n of m" (2128) at the right, with a rule above it.  Text,
// rules and pen are black; the rules are 1/100 inch wide.
#pragma once

#include "rare/Locale.h"
#include "rare/String.h"

#include <QString>

class QFont;
class QPainter;

namespace lmx {

struct PageGeometry;

// The texts every page of one print shares.
struct PageTexts
{
    QString header;   // the two paths, on one line
    QString dateTime; // when the pages were made
};

// The header of the paths of sides 0 and 2 as a person reads them (a byte
// that is not UTF-8 shows as U+FFFD, a control character as a space, so
// that a name cannot break the line) and the footer's date and time of
// `now`.
PageTexts MakePageTexts(const rare::String &left, const rare::String &right, rare::TimeValue now);

// "Page n of m".
QString PageNumberText(int page, int pageCount);

// Draws the header and the footer of page `page` of `pageCount`, with the
// painter's origin at the page's top-left corner (inside the margins).
void DrawHeaderAndFooter(QPainter &painter, const PageGeometry &page, const QFont &small,
                         const PageTexts &texts, int pageNumber, int pageCount);

} // namespace lmx
