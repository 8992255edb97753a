#pragma once

#include <QStringList>

// The mounted file systems a user can browse, by mount path: pseudo file
// systems left out, "/" first, the rest in the order the system lists them.
QStringList browsableMountPoints();
