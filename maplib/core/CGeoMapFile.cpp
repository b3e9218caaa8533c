#include "maplib/core/CGeoMapFile.h"

CGeoMapFile::~CGeoMapFile() = default;
