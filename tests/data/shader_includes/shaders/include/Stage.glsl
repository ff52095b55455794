#fragment
