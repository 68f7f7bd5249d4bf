// make_database <sampleDir> <out>: builds the guidebook database file from its text sources.
#include "DatabaseBuilder.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_database <sampleDir> <out>\n";
        return 2;
    }
    try {
        databuilder::buildDatabase(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "make_database: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
