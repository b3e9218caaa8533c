// Vantor2DXGeo map control: placeholder translation unit until the control lands.
namespace vantor { int ControlVersion() { return 1; } }
