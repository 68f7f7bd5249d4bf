// make_fullsize_database <out> [seed]: writes a synthetic database of a real guidebook's size.
#include "DatabaseBuilder.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_fullsize_database <out> [seed]\n";
        return 2;
    }
    try {
        unsigned seed = 1;
        if (argc == 3) {
            size_t used = 0;
            // std::stoul throws invalid_argument when there are no digits and out_of_range above
            // unsigned long; the used count then rejects trailing text such as "12x".
            const unsigned long v = std::stoul(argv[2], &used);
            if (used != std::string(argv[2]).size()) throw std::invalid_argument("seed");
            seed = unsigned(v);
        }
        databuilder::buildFullSizeDatabase(argv[1], seed);
    } catch (const std::invalid_argument&) {
        std::cerr << "make_fullsize_database: the seed must be a whole number\n";
        return 2;
    } catch (const std::out_of_range&) {
        std::cerr << "make_fullsize_database: the seed is too large\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "make_fullsize_database: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
