/*
 * Builds the header and footer strings and paints them with their rules. MakePageTexts formats the
 * paths and the time once for a whole print, while the page number is formatted anew for each page
 * drawn. DrawHeaderAndFooter takes every position from the PageGeometry it is given, and its save
 * and restore hand the painter back with the caller's font, pen and clip.
 */
#include "src/ui/print/HeaderFooter.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/ui/print/PageGeometry.h"

#include <QPainter>

namespace lmx {

namespace {

// Painted text is one line: control characters and line separators show
// as spaces.
QString OneLine(QString text)
{
    for (QChar &c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return text;
}

void DrawRule(QPainter &painter, const PageGeometry &page, int y)
{
    painter.drawLine(0, y, page.width, y);
}

} // namespace

PageTexts MakePageTexts(const rare::String &left, const rare::String &right, rare::TimeValue now)
{
    PageTexts texts;
    // OneLine runs on the formatted result, so it covers the paths and the resource string alike.
    texts.header = OneLine(ToQString(rare::LoadResStringFormatted(
        StrPrintHeader, rare::DisplayText(left), rare::DisplayText(right))));
    rare::String date;
    rare::String time;
    rare::FormatDateTime(date, now, 4);
    rare::FormatDateTime(time, now, 2);
    texts.dateTime =
        OneLine(ToQString(rare::LoadResStringFormatted(StrReportDateTime, date, time)));
    return texts;
}

QString PageNumberText(int page, int pageCount)
{
    return ToQString(rare::LoadResStringFormatted(StrPrintPageNumber,
                                                  FromQString(QString::number(page)),
                                                  FromQString(QString::number(pageCount))));
}

void DrawHeaderAndFooter(QPainter &painter, const PageGeometry &page, const QFont &small,
                         const PageTexts &texts, int pageNumber, int pageCount)
{
    painter.save();
    painter.setFont(small);
    // Flat caps end the rules exactly at the page's width; square caps would add half a pen width
    // at each end.
    painter.setPen(QPen(Qt::black, page.penWidth, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    const int lineFlags = Qt::AlignTop | Qt::TextSingleLine;

    const QRect header(0, 0, page.width, page.smallHeight);
    painter.setClipRect(header);
    painter.drawText(header, lineFlags | Qt::AlignLeft, texts.header);
    // The rule lies below the header rectangle, at headerRuleY, so it would vanish if the clip
    // that cuts long paths stayed on.
    painter.setClipping(false);
    DrawRule(painter, page, page.headerRuleY);

    const QRect footer(0, page.footerY, page.width, page.smallHeight);
    painter.drawText(footer, lineFlags | Qt::AlignLeft, texts.dateTime);
    painter.drawText(footer, lineFlags | Qt::AlignRight, PageNumberText(pageNumber, pageCount));
    DrawRule(painter, page, page.footerRuleY);
    painter.restore();
}

} // namespace lmx
