// Radiation-pattern report.
#include "fields/pattern.h"

#include "common/blocks.h"
#include "common/report.h"
#include "fields/far_field.h"
#include "fields/pending.h"

namespace orv {

void rdpat() {}

}  // namespace orv
