// The program's one application object, run by the program's entry.
#include "app/542UpdateToolApp.h"

C542UpdateToolApp theApp;
