#pragma once

// The fixed texts that the session and the file checks hand to the window
// (in English, as the unit's tools always wrote them) are shown in the
// user's language here, at the last step; the English stays what the code
// compares with. A text not listed is shown as it is.

#include <QString>

QString ShownText(const QString& text);

// The fixed texts ShownText knows, in English.
const char* const* ShownTextSources(int* count);
