#pragma once

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <utility>

namespace ado::odbc {

// Handles of each type allocated through `handle` and not yet freed. A leak check's count: the
// memory of an ODBC handle is the driver's, which the leak sanitizer is told to leave alone.
template <SQLSMALLINT Type>
inline std::atomic<long> live_handles{0};

// Owner of one ODBC handle of the given type; frees it on destruction. Statement handles are
// freed with their cursor and pending results.
template <SQLSMALLINT Type>
class handle {
public:
    handle() = default;
    ~handle() { reset(); }
    handle(handle&& other) noexcept : m_h(std::exchange(other.m_h, nullptr)) {}
    handle& operator=(handle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_h = std::exchange(other.m_h, nullptr);
        }
        return *this;
    }
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;

    // Allocates under the parent (SQL_NULL_HANDLE for an environment); false on failure.
    bool allocate(SQLHANDLE parent)
    {
        reset();
        if (!SQL_SUCCEEDED(SQLAllocHandle(Type, parent, &m_h))) {
            m_h = SQL_NULL_HANDLE;
            return false;
        }
        ++live_handles<Type>;
        return true;
    }
    void reset()
    {
        if (m_h != SQL_NULL_HANDLE) {
            SQLFreeHandle(Type, std::exchange(m_h, nullptr));
            --live_handles<Type>;
        }
    }
    SQLHANDLE get() const { return m_h; }
    explicit operator bool() const { return m_h != SQL_NULL_HANDLE; }

private:
    SQLHANDLE m_h = nullptr;
};

using environment_handle = handle<SQL_HANDLE_ENV>;
using statement_handle = handle<SQL_HANDLE_STMT>;

// A connection handle that disconnects before it is freed once it has been connected.
class connection_handle {
public:
    connection_handle() = default;
    ~connection_handle() { disconnect(); }
    connection_handle(connection_handle&& other) noexcept
        : m_h(std::move(other.m_h)), m_connected(std::exchange(other.m_connected, false))
    {
    }
    connection_handle& operator=(connection_handle&& other) noexcept
    {
        if (this != &other) {
            disconnect();
            m_h = std::move(other.m_h);
            m_connected = std::exchange(other.m_connected, false);
        }
        return *this;
    }
    connection_handle(const connection_handle&) = delete;
    connection_handle& operator=(const connection_handle&) = delete;

    bool allocate(SQLHANDLE environment) { return m_h.allocate(environment); }
    void set_connected() { m_connected = true; }
    SQLHDBC get() const { return m_h.get(); }

private:
    void disconnect()
    {
        if (std::exchange(m_connected, false))
            SQLDisconnect(m_h.get());
    }

    handle<SQL_HANDLE_DBC> m_h;
    bool m_connected = false;
};

} // namespace ado::odbc
