/*
 * Supplies the keys with which MailNotificationContentPayload::FromJson picks the reward,
 * percentile, place, score and message out of a letter's content.
 */
#pragma once
// The JSON names of the reward letters and their rewards. Constants only.

struct MailJsonConstants
{
    static constexpr const char* REWARD = "reward";
    static constexpr const char* SCORE = "score";
    static constexpr const char* RANK = "rank";
    static constexpr const char* TOP = "top";
    static constexpr const char* MESSAGE = "message";
    static constexpr const char* NOTIFICATIONS = "messages";
    static constexpr const char* CONTENT = "Content";
    static constexpr const char* ID = "Id";
    static constexpr const char* USER_ID = "UserId";
    static constexpr const char* SUBJECT = "Subject";
    static constexpr const char* CODE = "Code";
    static constexpr const char* SENDER = "Sender";
    static constexpr const char* PERSISTENT = "Persistent";
    // RewardPayload::FromJson spells this key and the two amounts below as its own literals, so a
    // change to one has to be made in both places.
    static constexpr const char* REWARD_TYPE = "reward_type";
    static constexpr const char* MONEY_AMOUNT = "money_amount";
    static constexpr const char* SKIN_AMOUNT = "skin_amount";
};
