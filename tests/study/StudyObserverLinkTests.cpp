/*
 * Checks that an observer hears a study exactly as long as it is registered, whether through a
 * StudyObserverLink or by direct calls. CountingObserver supplies the evidence by counting
 * notifications, and the study's observer list shows what is left.
 */
#include <gtest/gtest.h>
#include <utility>

#include "EditedStudy.h"
#include "study/StudyObserverLink.h"
#include "study/TZazudiStudy.h"

namespace zazudi::study {
namespace {

using test::CountingObserver;

TEST(StudyObserverLink, HearsTheStudyUntilItGoes) {
    TZazudiStudy study;
    CountingObserver observer;
    {
        const StudyObserverLink link(study, observer);
        study.notifyObservers();
    }
    study.notifyObservers();
    EXPECT_EQ(observer.changed, 1);
    EXPECT_TRUE(study.observers.empty());
}

TEST(StudyObserverLink, MovedLinkUnregistersOnce) {
    TZazudiStudy study;
    CountingObserver first;
    CountingObserver second;
    StudyObserverLink link(study, first);
    const StudyObserverLink keeper(study, second);
    StudyObserverLink moved = std::move(link);
    EXPECT_FALSE(link.linked());
    // The registration has moved on, so resetting the emptied link must leave both observers in
    // place.
    link.reset();
    ASSERT_EQ(study.observers.size(), 2u);
    // Assigning an empty link releases the registration that moved held.
    moved = StudyObserverLink();
    ASSERT_EQ(study.observers.size(), 1u);
    EXPECT_EQ(study.observers[0], &second);
}

TEST(TZazudiStudyObservers, RemoveTakesEveryRegistrationAndIgnoresStrangers) {
    TZazudiStudy study;
    CountingObserver twice;
    CountingObserver other;
    CountingObserver stranger;
    study.addObserver(&twice);
    study.addObserver(&other);
    study.addObserver(&twice);
    study.removeObserver(&stranger);
    // One call removes both registrations of the same pointer, so no count reaches it.
    study.removeObserver(&twice);
    study.notifyObservers();
    EXPECT_EQ(twice.changed, 0);
    EXPECT_EQ(other.changed, 1);
    ASSERT_EQ(study.observers.size(), 1u);
}

} // namespace
} // namespace zazudi::study
