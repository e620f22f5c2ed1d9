/*
 * Keeps one pending answer at a time: a request stores it and clears the last result, and OK or
 * Cancel sets the new result and closes the window before calling it.
 */
#include "FKAccountPasswordController.h"

#include "FKAccountPasswordView.h"

#include <utility>

void FKAccountPasswordController::askForPasswordForAccount(const std::string& accountName, Answer answer) {
    _answer = std::move(answer);
    _passwordEntered = false;
    _password.clear();
    _view.showForAccount(accountName);
}

void FKAccountPasswordController::endDialog(bool entered) {
    _passwordEntered = entered;
    _password = entered ? _view.passwordText() : std::string();
    _view.endWindow();
    // Taken first: the answer may ask again.
    if (Answer answer = std::exchange(_answer, nullptr)) answer(_password);
}
