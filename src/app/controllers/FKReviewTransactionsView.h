#pragma once

#include <string>

class PVPanelView;

// The review sheet: the download under review, its position, its match, the question and the buttons.
class FKReviewTransactionsView {
public:
    struct Controls {
        std::string position;
        std::string bankText;
        std::string matchText;
        std::string question;
        std::string acceptTitle;
        bool previous = false;
        bool next = false;
        bool accept = false;
        bool acceptAll = false;
        bool changeMatch = false;
        bool edit = false;
        bool operator==(const Controls&) const = default;
    };

    virtual ~FKReviewTransactionsView() = default;

    virtual PVPanelView& panelView() = 0;
    virtual void showControls(const Controls& controls) = 0;
};
