#include "CSelectImportAccountShim.h"

int CSelectImportAccountShim::DoModal(const std::string& newAccountName) {
    _chosen = nullptr;
    if (!_chooser.createOrSelectAccount(FKDAccount::sanitizeAccountName(newAccountName))) return 0;
    if (auto account = _chooser.account()) _chosen = _accounts.Wrap(account);
    return 1;
}
