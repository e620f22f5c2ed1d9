#include "FKPasswordCrib.h"

FKPasswordCrib::Data FKPasswordCrib::cribForContext(const FKBlowfishContext& context) {
    return context.encrypt(Data(kPasswordCrib.begin(), kPasswordCrib.end()));
}

bool FKPasswordCrib::checkPasswordAgainstCrib(const std::string& password,
                                              const std::optional<Data>& passwordCrib) {
    if (!passwordCrib) return password.empty();
    return !password.empty() && cribForContext(FKBlowfishContext(password)) == *passwordCrib;
}
