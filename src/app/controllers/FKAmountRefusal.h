#pragma once

#include <string>

// The alert of an amount field whose text is no amount a database holds (FKAmountRange): it names the
// field by its label ("Amount") and says what the field takes.
std::string FKAmountRefusal(const std::string& fieldLabel);
