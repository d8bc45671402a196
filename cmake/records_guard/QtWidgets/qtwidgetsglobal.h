// Every Qt Widgets header includes this one first. The records libraries see this file in its
// place, so a widget header there stops the build.
#error "records libraries hold no widget code: move this into the screen library"
