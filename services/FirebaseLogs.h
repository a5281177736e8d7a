/*
 * Gathers analytics names as compile-time C strings, so callers share one spelling, and builds the
 * numbered suffix for story questions. Given as the value argument of LogEvent, such a constant
 * selects the const char* overload and is sent as text. The texts are what the analytics side
 * receives: renaming a member changes nothing there, while editing its text starts a separate name
 * beside the old one.
 */
#pragma once

#include <string>

// Event and parameter names sent through FirebaseAnalytics, letter for letter; some are sent by
// nothing.
struct FirebaseLogs {
    static constexpr const char* AdsCallback = "Ads_Callback";
    static constexpr const char* SignOut = "SignOut";
    static constexpr const char* SignIn = "SignIn";
    static constexpr const char* SpeedBoosterByDiamond = "Speed_booster_by_diamond";
    static constexpr const char* SpeedBoosterByLuckySpine = "Speed_booster_by_lucky_spine";
    static constexpr const char* SpeedBoosterByDailyReward = "Speed_booster_by_DailyReward";
    static constexpr const char* Reduce = "Reduce";
    static constexpr const char* Add = "Add";
    static constexpr const char* PauseGame = "Pause_Game";
    static constexpr const char* ResumeGame = "Resume_Game";
    static constexpr const char* ExitGame = "Exit_Game";
    static constexpr const char* State = "State";
    static constexpr const char* CarIndex = "Car_index";
    // FirebaseParameterNames::ShowVideoAd holds the same text, so events sent through either
    // constant end up under one name; change both together.
    static constexpr const char* ShowVideoAd = "Show_Video_Ad";
    static constexpr const char* GetReward = "Get_Reward";
    static constexpr const char* DontShowVideoAd = "Dont_Show_Video_Ad";
    // The unusual spelling is part of the name that is sent, here as in "Start_SpalshScreen";
    // correcting it would split the counts between two names.
    static constexpr const char* ClickMemeberShipButton = "Click_MemeberShip_Button";
    static constexpr const char* ClickOfferButton = "ClickOfferButton";
    // The amount is part of the text, so each of these buttons has a name of its own and a new
    // amount needs a new constant.
    static constexpr const char* Click30DiamondButton = "Click_30Diamond_Button";
    static constexpr const char* Click180DiamondButton = "Click_180Diamond_Button";
    static constexpr const char* Click420DiamondButton = "Click_420Diamond_Button";
    static constexpr const char* Click960DiamondButton = "Click_960Diamond_Button";
    static constexpr const char* Click2550DiamondButton = "Click_2550Diamond_Button";
    static constexpr const char* Click5700DiamondButton = "Click_5700Diamond_Button";
    static constexpr const char* ClickBigOfferButton = "Click_BigOffer_Button";
    static constexpr const char* Product = "Product";
    static constexpr const char* Pending = "Pending";
    static constexpr const char* UnConsume = "UnConsume";
    static constexpr const char* Level = "Level";
    static constexpr const char* FourHoursWrapBoosts = "Four_Hours_Wrap_Boosts";
    static constexpr const char* OneDayWrapBoosts = "One_Day_Wrap_Boosts";
    static constexpr const char* TwoDayWrapBoosts = "Two_Day_Wrap_Boosts";
    static constexpr const char* ClickRateUsButton = "Click_RateUs_Button";
    static constexpr const char* CurrentCar = "Current_Car";
    static constexpr const char* ByCoin = "By_Coin";
    static constexpr const char* ByDiamond = "By_Diamond";
    static constexpr const char* OfflineWatchAds = "Offline_WatchAds";
    static constexpr const char* StartSpalshScreen = "Start_SpalshScreen";
    static constexpr const char* StartGame = "Start_Game";
    static constexpr const char* DeactiveSplashScreen = "Deactive_SplashScreen";
    static constexpr const char* TourId = "Tour_id";
    static constexpr const char* FeedbackOnEmail = "Feedback_on_Email";
    static constexpr const char* FeedbackOnInstagram = "Feedback_on_Instagram";
    // Member name and text differ widely in this group, so a name seen in the reports has to be
    // searched for by its text, not by the member.
    static constexpr const char* ClickOnInstallTessmark = "Tessmark_Click";
    static constexpr const char* InstalledTessmark = "Tessmark_Install";
    static constexpr const char* ClickOnInstallCar = "Brantel_Click";
    static constexpr const char* InstalledCar = "Brantel_Install";
    static constexpr const char* DuriRarOpenEvent = "durirar_open";
    static constexpr const char* DuriRarDemoFinished = "durirar_demo_done";
    // The trailing underscore leaves room for a suffix such as the one StoryQuestion builds. This
    // text also begins with the whole of DuriRarThreadEntry, so a report filtered by the prefix
    // "durirar_question_" matches both kinds.
    static constexpr const char* DuriRarThreadUnlock = "durirar_question_unlock_";
    static constexpr const char* DuriRarThreadEntry = "durirar_question_";
    static constexpr const char* IdleAnswerCorrect = "durirar_answer_correct_";
    static constexpr const char* IdleAnswerWrong = "durirar_answer_wrong_";

    // The story quiz's suffix "T{story}_L{question}" of a story and question index, each counted
    // from 1 in the name.
    static std::string StoryQuestion(int storyIndex, int questionIndex) {
        // Both indices come in counted from 0: story 0 and question 4 give "T1_L5", which after
        // "durirar_answer_correct_" makes "durirar_answer_correct_T1_L5". Numbers are not padded,
        // so "T10" sorts before "T2" as text.
        return "T" + std::to_string(storyIndex + 1) + "_L" + std::to_string(questionIndex + 1);
    }
};
