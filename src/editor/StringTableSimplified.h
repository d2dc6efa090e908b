#pragma once

// The Simplified Chinese form of the caption table's Chinese texts, by
// English id; null where the table holds no Chinese text of its own.
const char16_t* SimplifiedText(int id);
