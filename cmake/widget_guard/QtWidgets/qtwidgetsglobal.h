// Every Qt Widgets header includes this one first. The records and widget-free libraries see
// this file in its place, so a widget header there stops the build.
#error "this library holds no widget code: move this into the screen library"
