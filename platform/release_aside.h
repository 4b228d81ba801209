#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// Lets go of a value on a thread of its own, then, when asked, hands the heap freed meanwhile
// back to the system (give_back_freed_heap): a stopped load of hundreds of thousands of records
// takes longer to free and to trim than 取消 may keep the window waiting. The value must hold
// nothing that the window's thread uses without a lock (implicitly shared Qt texts are fine:
// their counts are atomic). Values go in the order given; the program waits, when it ends, for
// those still being let go. When no thread can be started, the value goes here, at once.
void release_aside(std::shared_ptr<void> value, bool give_back_heap);

template <typename T>
void release_aside(T&& value, bool give_back_heap)
{
    static_assert(!std::is_lvalue_reference_v<T>, "pass what is let go by value (std::exchange)");
    release_aside(std::shared_ptr<void>(std::make_shared<std::decay_t<T>>(std::forward<T>(value))),
                  give_back_heap);
}

// Waits until every value handed over so far is gone and the heap given back where asked.
void wait_for_releases();
