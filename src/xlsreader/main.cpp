// ruvanta-xls-reader FILE ROWS COLUMNS PART_BYTES TEXT_BYTES CELLS MEMORY_BYTES
// Reads one .xls workbook for the program, which starts it for every .xls it opens: FreeXL
// and libgsf run here, with a memory limit, so that a hostile file can crash or exhaust
// only this process. The workbook (or the message of its failure) goes to standard output
// in the form the program checks.
#include "xlsreader/xls_native.h"

int main(int argc, char** argv) { return ruvanta::workbooks::xlsReaderMain(argc, argv); }
