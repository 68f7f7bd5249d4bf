#pragma once
// Builds the guidebook database file from reviewable text sources, and a synthetic database of
// a real guidebook's size for speed measurements and load tests.
//
// Source folder layout (all files UTF-8):
//   schema.sql          the tables, run as it stands
//   Yellow.tsv          material index (keys are computed here, not written in the file)
//   Green.tsv           distances table
//   Water.tsv           water-reactive materials and their gases
//   guides/NNN.txt      one guide page per file: "<Code><TAB><text>" per line, in page order
// A malformed source raises std::runtime_error naming the file and the line.
#include <string>

namespace databuilder {

// Creates a fresh database at outPath from the sources in sampleDir. An existing file at outPath
// is removed first; the new one is written beside it under a temporary name and renamed into
// place only when complete, so no reader ever sees a half-built file.
void buildDatabase(const std::string& sampleDir, const std::string& outPath);

// schema.sql of the sample sources in this source tree.
std::string defaultSchemaPath();

// Writes a synthetic database of a real guidebook's size: about 4,000 materials, 62 guide pages
// of about 50 sentences, 2,000 distance rows, 100 water-reactive materials and 1,000 history
// rows. The same seed gives the same file content. The tables come from schemaPath.
void buildFullSizeDatabase(const std::string& outPath, unsigned seed = 1,
                           const std::string& schemaPath = defaultSchemaPath());

}  // namespace databuilder
