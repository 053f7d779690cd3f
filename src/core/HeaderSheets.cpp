#include "core/HeaderSheets.h"

namespace HeaderSheets {

namespace {

QString Mm(double Value)
{
    return QString::number(Value, 'f', 2) + QStringLiteral("mm");
}

// The page's own text, made harmless: it is shown, never read as markup; a line break in a title
// would push the line out of its margin, and a direction override in a title could make the
// address beside it read otherwise.
bool Harmful(QChar C)
{
    const char16_t code = C.unicode();
    return C.category() == QChar::Other_Control || C.category() == QChar::Separator_Line
        || C.category() == QChar::Separator_Paragraph || (code >= 0x202A && code <= 0x202E)
        || (code >= 0x2066 && code <= 0x2069);
}

QString Shown(QString Text)
{
    for (QChar &c : Text) {
        if (Harmful(c))
            c = QLatin1Char(' ');
    }
    return Text.toHtmlEscaped();
}

// A line in the middle of a margin MarginMm high whose top edge is at MarginTopMm.
QString Band(const PrintHeader::Line &Line, double MarginTopMm, double MarginMm)
{
    return QStringLiteral("<div class=band style=\"top:%1;height:%2\"><span class=left>%3</span>"
                          "<span class=center>%4</span><span class=right>%5</span></div>")
        .arg(Mm(MarginTopMm + MarginMm / 4), Mm(MarginMm / 2), Shown(Line.left), Shown(Line.center),
             Shown(Line.right));
}

QString Style(const Paper &Sheet)
{
    const QMarginsF &margins = Sheet.marginsMm;
    // A sheet a little shorter than the paper: a sheet as tall as the paper may round up past
    // it and push a blank page in between.
    return QStringLiteral("@page{size:%1 %2;margin:0}"
                          "html,body{margin:0}"
                          "body{font:9pt sans-serif;color:#000}"
                          ".sheet{position:relative;height:%3;break-after:page}"
                          ".band{position:absolute;left:%4;right:%5;display:flex;"
                          "align-items:center;white-space:pre}"
                          ".left{flex:1 1 auto;min-width:0;overflow:hidden;text-overflow:ellipsis}"
                          ".center{position:absolute;inset:0;display:flex;align-items:center;"
                          "justify-content:center}"
                          ".right{flex:0 0 auto;padding-left:1em}")
        .arg(Mm(Sheet.sizeMm.width()), Mm(Sheet.sizeMm.height()), Mm(Sheet.sizeMm.height() - 1),
             Mm(margins.left()), Mm(margins.right()));
}

} // namespace

QString EmptyDocument()
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"></html>");
}

QString Content(const TPrintSettings &Settings, const Paper &Sheet,
                const PrintHeader::Context &Values, const QList<int> &Pages)
{
    const QMarginsF &margins = Sheet.marginsMm;
    const double bottomMarginTop = Sheet.sizeMm.height() - margins.bottom();
    QString html =
        QStringLiteral("<head><style>") + Style(Sheet) + QStringLiteral("</style></head><body>");
    PrintHeader::Context values = Values;
    for (const int page : Pages) {
        values.page = page;
        html += QStringLiteral("<div class=sheet>")
            + Band(PrintHeader::Expand(Settings.header, values), 0, margins.top())
            + Band(PrintHeader::Expand(Settings.footer, values), bottomMarginTop, margins.bottom())
            + QStringLiteral("</div>");
    }
    return html + QStringLiteral("</body>");
}

} // namespace HeaderSheets
