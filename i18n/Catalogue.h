#pragma once
// The message catalogue: every text of the program, by number.

// The text stored under number, or null when that number holds none.
const wchar_t* FindCatalogueText(unsigned long long number);
