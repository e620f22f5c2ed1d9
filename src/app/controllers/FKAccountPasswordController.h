#pragma once

#include <functional>
#include <string>

class FKAccountPasswordView;

// Asks for an account's online password in a small modal window, for a setup or an online run whose
// database keeps no password. The answer is handed on once; Cancel answers "". Never logged.
class FKAccountPasswordController {
public:
    using Answer = std::function<void(const std::string& password)>;

    explicit FKAccountPasswordController(FKAccountPasswordView& view) : _view(view) {}

    void askForPasswordForAccount(const std::string& accountName, Answer answer);
    void ok() { endDialog(true); }
    void cancel() { endDialog(false); }

    bool passwordEntered() const { return _passwordEntered; }
    const std::string& password() const { return _password; }

private:
    void endDialog(bool entered);

    FKAccountPasswordView& _view;
    Answer _answer;
    bool _passwordEntered = false;
    std::string _password;
};
