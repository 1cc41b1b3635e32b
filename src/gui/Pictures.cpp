/*
 * Registers the compiled-in pictures; Q_INIT_RESOURCE must run outside any namespace, so a global
 * helper does it.
 */
#include "gui/Pictures.h"

#include <QtGlobal>

static void registerPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace corvane {

void registerPictures() { registerPictureResources(); }

}  // namespace corvane
