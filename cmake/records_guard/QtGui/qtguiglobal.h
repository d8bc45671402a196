// Every Qt Gui header includes this one first. The records libraries see this file in its
// place, so a GUI header there stops the build.
#error "records libraries hold no GUI code: move this into the screen library"
