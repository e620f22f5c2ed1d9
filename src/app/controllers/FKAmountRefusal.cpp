/*
 * Puts the translated field label into a translated sentence, whose format is known only at run
 * time and so is passed through fmt::runtime.
 */
#include "FKAmountRefusal.h"

#include "Localized.h"

#include <fmt/format.h>

std::string FKAmountRefusal(const std::string& fieldLabel) {
    return fmt::format(
        fmt::runtime(localized("The field \u201c{}\u201d does not hold an amount. Enter a number "
                               "with at most 13 digits before the decimal separator and 2 "
                               "after it.")),
        localized(fieldLabel));
}
