#pragma once

#include <QStringView>

// One named character reference of HTML and what it stands for (one or two code points).
struct HtmlEntity
{
    const char *name; // without the "&"; with its ";" unless it is a legacy form without one
    char32_t first;
    char32_t second; // 0 when the reference stands for one code point
};

// The longest name in the table, its semicolon included.
constexpr qsizetype MaxHtmlEntityName = 32;

// The entity whose name is exactly name ("amp;", "copy", …), or nullptr.
const HtmlEntity *FindHtmlEntity(QStringView name);
