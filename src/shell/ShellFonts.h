#pragma once
// Font faces named in the settings are Windows faces; on a system that lacks
// one, an installed Japanese face of the same kind stands in, while the
// stored setting stays as it is.
#include <QString>

// `name` when installed; otherwise a Japanese fixed-pitch face (fixedPitch)
// or a Japanese proportional face, or `name` when none is installed.
QString ResolveFontFamily(const QString& name, bool fixedPitch);
