#include "registration/DuplicateQueryTerms.h"

namespace corvane {

const std::string_view kNoDuplicateFoundText = "未查到重名";

}  // namespace corvane
