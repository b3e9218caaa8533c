// Meridex library: placeholder translation unit until the conversions land.
namespace meridex { int LibraryVersion() { return 1; } }
