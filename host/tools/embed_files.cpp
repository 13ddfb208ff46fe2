// Build-time tool: compresses interface/dist into a C++ source holding the embedded file table.
#include <fstream>
#include <iostream>

#include "file_table_builder.h"

// Turns the directory named first into a C++ source at the path named second, returning 2 for a
// wrong argument count and 1 for a table or write error, and opening the output only once the
// table is error-free and not empty.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qurel_embed_files <interface/dist> <output.cpp>\n";
        return 2;
    }
    const auto table = qurel::tools::build_table(argv[1]);
    if (!table.error.empty()) {
        std::cerr << "qurel_embed_files: " << table.error << '\n';
        return 1;
    }
    if (table.files.empty()) {
        std::cerr << "qurel_embed_files: " << argv[1] << " holds no files\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << qurel::tools::render_cpp(table);
    if (!out) {
        std::cerr << "qurel_embed_files: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
