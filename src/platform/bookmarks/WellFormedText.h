#pragma once

#include <QString>

// Text as browsers take it in: half of a surrogate pair without its other half (a broken UTF-16
// file, a mangled address) becomes U+FFFD, so that nothing carries half a character, and UTF-8
// never turns one into a "?".
inline QString ReplaceLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}
