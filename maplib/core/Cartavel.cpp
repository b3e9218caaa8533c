// Cartavel library: placeholder translation unit until the map engine lands.
namespace cartavel { int LibraryVersion() { return 1; } }
